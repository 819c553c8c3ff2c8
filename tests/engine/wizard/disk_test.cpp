#include "engine/wizard/disk.h"

#include "engine/core/script/script_file.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/script_scope.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/splash_window.h"
#include "gui/framework/gui_start.h"
#include "media/messages/resource_ids.h"
#include "tests/engine/actions/window_steps.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Names the product, so that a label can refer to it.
class ProductScope : public KVScriptScope {
public:
    KVBool GetText(const KVString& name, KVString& text) override
    {
        if (const KVString* found = FindText(name)) {
            text = *found;
            return KVTrue;
        }
        return KVFalse;
    }
    const KVString* FindText(const KVString& name) override { return name == "PRODUCT" ? &m_product : nullptr; }
    KVBool LookupVariable(const KVString&, KVVariable*&) override { return KVFalse; }

    KVString m_product = "Kelvora Draw";
};

struct Items : KVArrayKVString {
    Items(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            Add(text);
    }
};

std::string PathOf(const KVDirectory* directory)
{
    KVString path;
    if (!directory || !directory->GetFullPath(path))
        return "(none)";
    std::string text(path);
    if (text.size() > 3 && text.back() == '\\')
        text.pop_back();
    return text;
}

KVLent<KVDirectory> DirectoryAt(const std::string& path)
{
    return KVLent<KVDirectory>(Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path.c_str()), 0));
}

// The run's context and options, and the application with the background window as its main window.
struct Run {
    Run()
    {
        GUIInitialisations(started);
        Set_SetupContext(&context);
        Set_SetupOptions(&options);
        app.m_pMainWnd = &splash;
    }
    ~Run()
    {
        app.m_pMainWnd = nullptr;
        Set_SetupOptions(nullptr);
        Set_SetupContext(nullptr);
        GUIRelease();
    }

    testing::MessageLibrary library;
    KVSuccess started = 0;
    KVSetupContext context;
    KVSetupOptions options{""};
    CWinApp app;
    CSplashWnd splash;
};

} // namespace

TEST_CASE("a DISK declaration needs four items, leaves out empty references and is written back as it was read")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    ProductScope owner;
    KVDisk disk(&owner);
    CHECK(disk.SetFromList(Items({"Disk 2", "disk2", "DISK2"})) == 0);
    CHECK(disk.GetFirstText().IsEmpty());
    REQUIRE(disk.SetFromList(Items({"Disk 2", "disk2", "DISK2", "", "$SHAREDATA_DIR$\\fonts", "", "."})) == 1);
    CHECK(std::string(disk.GetFirstText()) == "Disk 2");
    CHECK(std::string(disk.GetSecondText()) == "disk2");
    CHECK(std::string(disk.GetThirdText()) == "DISK2");
    REQUIRE(disk.GetFiles().GetSize() == 2);
    CHECK(std::string(disk.GetFiles().GetAt(1)) == ".");

    const std::string path = scratch / "written.inf";
    KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
    KVLent<KVFile> file(Get_FileSystem()->CreateKVFile(descriptor.get()));
    REQUIRE(file);
    REQUIRE(file->OpenWriteCreate() == 1);
    {
        KVTextScriptWriter writer(file.get());
        disk.Write(writer);
        CHECK(writer.Flush() == 1);
    }
    file->Close();
    CHECK(testing::ReadBytes(path) == "DISK =  \"Disk 2\",\"disk2\",\"DISK2\",\"$SHAREDATA_DIR$\\fonts\",\".\"\r\n");

    // A copy of another owner has the declaration and a folder instance of its own.
    testing::WriteBytes(scratch / "disk2\\data.cab", "x");
    REQUIRE(disk.Locate(DirectoryAt(scratch.Path()).get(), "data.cab"));
    ProductScope other;
    const KVDisk copy(&other, disk);
    CHECK(copy.GetOwner() == &other);
    CHECK(copy.GetFiles().GetSize() == 2);
    REQUIRE(copy.GetDirectory());
    CHECK(copy.GetDirectory() != disk.GetDirectory());
    CHECK(PathOf(copy.GetDirectory()) == PathOf(disk.GetDirectory()));
}

TEST_CASE("a disk is looked for in the last folder, its two folders, its references and beside the source")
{
    const testing::StartedLibrary library;
    KVSetupContext context;
    Set_SetupContext(&context);
    const testing::ScratchDirectory scratch;
    const std::string source = scratch / "media";
    testing::MakeDirectories(source);
    const struct {
        const char* placed; // relative to the scratch folder
        const char* found;
    } cases[] = {
        {"media\\disk2\\data.cab", "media\\disk2"},
        {"media\\DISK2B\\data.cab", "media\\DISK2B"},
        {"media\\extra\\files\\data.ca_", "media\\extra\\files"},
        {"media\\data.cab", "media"},
        {"disk2\\data.cab", "disk2"},
        {"elsewhere\\data.cab", nullptr},
    };
    for (const auto& [placed, found] : cases) {
        const std::string place = placed;
        CAPTURE(place);
        testing::WriteBytes(scratch / placed, "x");
        KVDisk disk(nullptr);
        REQUIRE(disk.SetFromList(Items({"Disk 2", "disk2", "DISK2B", "extra\\files", "."})));
        const KVDirectory* located = disk.Locate(DirectoryAt(source).get(), "data.cab");
        CHECK(PathOf(located) == (found ? scratch / found : std::string("(none)")));
        CHECK(located == disk.GetDirectory());
        // The file found comes along, under the name it was found by, and only once.
        const KVLent<KVFileDescriptor> file(disk.TakeFoundFile());
        const std::string filePath = file ? static_cast<const char*>(file->FullPath()) : "(none)";
        CHECK(lstrcmpiA(filePath.c_str(), (found ? scratch / placed : std::string("(none)")).c_str()) == 0);
        CHECK(disk.TakeFoundFile() == nullptr);
        DeleteFileA((scratch / placed).c_str());
    }

    // The folder found before wins over the disk's own folders, until it no longer holds the file.
    KVDisk disk(nullptr);
    REQUIRE(disk.SetFromList(Items({"Disk 2", "disk2", "DISK2B", "."})));
    testing::WriteBytes(scratch / "media\\DISK2B\\data.cab", "x");
    REQUIRE(PathOf(disk.Locate(DirectoryAt(source).get(), "data.cab")) == scratch / "media\\DISK2B");
    testing::WriteBytes(scratch / "media\\disk2\\data.cab", "x");
    CHECK(PathOf(disk.Locate(DirectoryAt(source).get(), "data.cab")) == scratch / "media\\DISK2B");
    testing::RemoveTree(scratch / "media\\DISK2B");
    CHECK(PathOf(disk.Locate(DirectoryAt(source).get(), "data.cab")) == scratch / "media\\disk2");
    testing::RemoveTree(scratch / "media\\disk2");
    CHECK(disk.Locate(DirectoryAt(source).get(), "data.cab") == nullptr);
    CHECK(disk.GetDirectory() == nullptr);
    Set_SetupContext(nullptr);
}

TEST_CASE("\".\" below a drive root checks the root itself")
{
    const testing::StartedLibrary library;
    const std::string name = "kvdisk-root.cab";
    testing::WriteBytes("C:\\" + name, "x");
    KVDisk disk(nullptr);
    REQUIRE(disk.SetFromList(Items({"Disk 1", "disk1", "disk1b", "."})));
    CHECK(PathOf(disk.Locate(DirectoryAt("C:\\").get(), name.c_str())) == "C:\\");
    DeleteFileA(("C:\\" + name).c_str());
}

TEST_CASE("folder references: the master's shared directory, else the default name; none for the system folder")
{
    const testing::StartedLibrary library;
    KVSetupContext context;
    Set_SetupContext(&context);
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "shared\\fonts");
    context.SetSharedDirectory(KVShareDataDir, DirectoryAt(scratch / "shared").release());
    KVString sharedDefault, systemDefault;
    GetDirectoryDefaultName(sharedDefault, KVShareDataDir);
    GetDirectoryDefaultName(systemDefault, kSystemDirectoryEntry);
    const struct {
        int master;
        const char* reference;
        std::string path;
        bool exists;
    } cases[] = {
        {1, "$SHAREDATA_DIR$\\fonts", scratch / "shared\\fonts", true},
        {0, "$SHAREDATA_DIR$\\fonts", std::string(sharedDefault) + "\\fonts", false},
        {1, "$SYSTEM_DIR$\\fonts", std::string(systemDefault) + "\\fonts", false},
        {1, "fonts", "fonts", false},
    };
    for (const auto& [master, reference, path, exists] : cases) {
        CAPTURE(reference);
        CAPTURE(master);
        context.SetMasterProductFound(master);
        KVString resolved;
        const KVLent<KVDirectory> directory(ResolveFolderReference(reference, resolved));
        std::string text(resolved);
        // The shared directory's path may or may not end in a backslash of its own.
        if (const auto doubled = text.find("\\\\"); doubled != std::string::npos)
            text.erase(doubled, 1);
        CHECK(text == path);
        CHECK((directory != nullptr) == exists);
    }
    Set_SetupContext(nullptr);
}

TEST_CASE("the disk prompt: its texts, buttons and tab order; OK without a disk asks again, Cancel answers none")
{
    const Run run;
    const testing::ScratchDirectory scratch;
    ProductScope owner;
    KVDisk disk(&owner);
    REQUIRE(disk.SetFromList(Items({"$PRODUCT$ Disk 2", "disk2", "disk2b", "."})));
    testing::WriteBytes(scratch / "disk2\\data.cab", "x");
    REQUIRE(disk.Locate(DirectoryAt(scratch.Path()).get(), "data.cab"));

    std::string title, text, hint, labels;
    int defaultId = 0, shown = 0;
    HWND first = nullptr;
    std::vector<int> tabOrder;
    const testing::WindowSteps steps(run.splash.m_hWnd,
                                     {[&](HWND dialog) {
                                          if (!dialog)
                                              return false;
                                          ++shown;
                                          first = dialog;
                                          title = testing::WindowText(dialog);
                                          text = testing::WindowText(GetDlgItem(dialog, IDC_DISK_TEXT));
                                          hint = testing::WindowText(GetDlgItem(dialog, IDC_DISK_HINT));
                                          for (int item : {IDC_DISK_OK, IDC_DISK_BROWSE, IDC_DISK_CANCEL})
                                              labels += testing::WindowText(GetDlgItem(dialog, item)) + "|";
                                          defaultId = LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
                                          HWND item = GetDlgItem(dialog, IDC_DISK_OK);
                                          for (int i = 0; i < 3; ++i, item = GetNextDlgTabItem(dialog, item, FALSE))
                                              tabOrder.push_back(GetDlgCtrlID(item));
                                          testing::Screenshot("disk_prompt");
                                          // Drive A holds no disk here.
                                          testing::Click(dialog, IDC_DISK_OK);
                                          return true;
                                      },
                                      [&](HWND dialog) {
                                          if (!dialog || dialog == first)
                                              return false;
                                          ++shown;
                                          PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                                          return true;
                                      }});
    CHECK(disk.Prompt() == nullptr);
    CHECK(steps.Done());
    CHECK(shown == 2);
    CHECK(disk.GetDirectory() == nullptr);
    CHECK(title == "Insert Disk");
    CHECK(text == "Insert the disk labelled Kelvora Draw Disk 2.");
    CHECK(hint == std::string(GetMessageText(MSG_DISK_HINT)));
    CHECK(labels == "OK|&Browse...|Cancel|");
    CHECK(defaultId == IDC_DISK_OK);
    CHECK(tabOrder == std::vector<int>{IDC_DISK_OK, IDC_DISK_BROWSE, IDC_DISK_CANCEL});
}

TEST_CASE("the prompt's Browse opens the folder chooser, and a cancelled chooser leaves the prompt up")
{
    const Run run;
    KVPromptDialog dialog("Put in the second disk.", nullptr, nullptr, 1);
    std::string text, chooser;
    HWND prompt = nullptr;
    bool disabledMeanwhile = false;
    const testing::WindowSteps steps(run.splash.m_hWnd,
                                     {
                                         [&](HWND window) {
                                             if (!window)
                                                 return false;
                                             prompt = window;
                                             text = testing::WindowText(GetDlgItem(window, IDC_DISK_TEXT));
                                             testing::Click(window, IDC_DISK_BROWSE);
                                             return true;
                                         },
                                         [&](HWND window) {
                                             if (!window || window == prompt)
                                                 return false;
                                             chooser = testing::WindowText(window);
                                             disabledMeanwhile = !IsWindowEnabled(prompt);
                                             testing::Click(window, IDCANCEL);
                                             return true;
                                         },
                                         [&](HWND) {
                                             if (!IsWindowEnabled(prompt))
                                                 return false;
                                             testing::Click(prompt, IDC_DISK_CANCEL);
                                             return true;
                                         },
                                     });
    CHECK(dialog.Run() == KVPromptDialog::kCancelled);
    CHECK(steps.Done());
    CHECK(text == "Put in the second disk.");
    CHECK_FALSE(chooser.empty());
    CHECK(disabledMeanwhile);
    CHECK(dialog.GetValue() == nullptr);
}

TEST_CASE("a prompt that cannot be shown, and a silent run, answer no disk at once")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    KVSetupOptions options("");
    Set_SetupOptions(&options);
    KVDisk disk(nullptr);
    REQUIRE(disk.SetFromList(Items({"Disk 2", "disk2", "disk2b", "."})));
    testing::WriteBytes(scratch / "disk2\\data.cab", "x");

    // No message library: the dialog has no template.
    CHECK(disk.Prompt() == nullptr);

    REQUIRE(disk.Locate(DirectoryAt(scratch.Path()).get(), "data.cab"));
    options.SetSilent(1);
    CHECK(disk.Prompt() == nullptr);
    CHECK(disk.GetDirectory() == nullptr);
    Set_SetupOptions(nullptr);
}

TEST_CASE("a disk without folder references reads back from what it wrote, in text and binary form")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    ProductScope owner;
    KVDisk disk(&owner);
    REQUIRE(disk.SetFromList(Items({"Disk 3", "disk3", "DISK3", ""})) == 1);
    for (const bool binary : {false, true}) {
        CAPTURE(binary);
        const std::string path = scratch / (binary ? "binary.inb" : "text.inb");
        KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
        {
            KVLent<KVFile> file(Get_FileSystem()->CreateKVFile(descriptor.get()));
            REQUIRE((file && file->OpenWriteCreate() == 1));
            std::unique_ptr<KVScriptWriter> writer;
            if (binary)
                writer = std::make_unique<KVBinaryScriptWriter>(file.get());
            else
                writer = std::make_unique<KVTextScriptWriter>(file.get());
            disk.Write(*writer);
            CHECK(writer->Flush() == 1);
            writer.reset();
            file->Close();
        }
        const std::unique_ptr<KVScriptFile> reader(OpenScriptFile(descriptor.get(), 0));
        REQUIRE(reader);
        REQUIRE(reader->Load() == 1);
        KVSuccess read;
        std::int32_t code = 0;
        KVString key;
        KVString value;
        reader->ReadKeyLine(read, code, key, value);
        REQUIRE(read == 1);
        KVArrayKVString items;
        reader->SplitList(read, items, value);
        KVDisk again(&owner);
        REQUIRE(again.SetFromList(items) == 1);
        CHECK(std::string(again.GetFirstText()) == "Disk 3");
        CHECK(std::string(again.GetThirdText()) == "DISK3");
        CHECK(again.GetFiles().GetSize() == 0);
    }
}
