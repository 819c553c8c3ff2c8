// Products for one test: the script fixture with the keyword registry and its list of packages, small media written
// into the scratch directory, and products opened and loaded from it as the engine start-up does.
#pragma once

#include "engine/actions/action_registry.h"
#include "engine/actions/setup_action.h"
#include "engine/core/product_package.h"
#include "tests/engine/core/script/script_fixture.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing {

class ProductFixture : public ScriptFixture {
public:
    ProductFixture() { CreateActionRegistry(); }
    ~ProductFixture()
    {
        Context().SetProduct(nullptr);
        ReleaseActionRegistry();
        SetRunAborted(false);
    }

    // Opens and loads the description; null when it does not open. Load's answer is kept in Loaded().
    template <typename Product = KVProductPackage>
    std::unique_ptr<Product> Load(const std::string& path)
    {
        auto product = std::make_unique<Product>(Get_FileSystem()->CreateKVFileDescriptorFromPath(path.c_str()));
        std::unique_ptr<KVScriptFile> reader(product->OpenDescription());
        if (!reader) {
            KeepErrors();
            return nullptr;
        }
        m_productLoaded = product->Load(*reader);
        // The errors go with the reader they are attached to.
        KeepErrors();
        reader.reset();
        return product;
    }

    KVSuccess ProductLoaded() const { return m_productLoaded; }

    // The codes of the errors attached while the last description was read, oldest first.
    std::vector<int> TakeErrorCodes()
    {
        KeepErrors();
        return std::move(m_errorCodes);
    }

    static std::vector<std::string> Classes(const KVListLPKVFirst& packages)
    {
        std::vector<std::string> classes;
        for (KVPosition position = packages.GetHeadPosition(); position;)
            classes.push_back(Text(static_cast<KVPackage*>(packages.GetNext(position))->GetClass()));
        return classes;
    }

    static std::string FullPath(const KVDirectory* directory)
    {
        REQUIRE(directory);
        KVString path;
        directory->GetFullPath(path);
        return Text(FullPathOf(path));
    }

private:
    void KeepErrors()
    {
        std::vector<int> codes;
        for (KVPosition position = Get_ErrorList()->GetHeadPosition(); position;)
            codes.insert(codes.begin(), static_cast<KVError*>(Get_ErrorList()->GetNext(position))->GetCode());
        Get_ErrorList()->DeleteAll();
        m_errorCodes.insert(m_errorCodes.end(), codes.begin(), codes.end());
    }

    KVSuccess m_productLoaded;
    std::vector<int> m_errorCodes;
};

} // namespace testing
