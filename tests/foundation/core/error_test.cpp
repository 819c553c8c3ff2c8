/*
 * Checks how errors join a process-wide list, how a source finds and sheds its own, and what
 * happens when the list is released. A new error enters the list by its constructor, and the list
 * then owns it, which is why the tests drop most of the pointers. An error goes when the list is
 * full, when its source removes it or is destroyed, when it is deleted directly, or at release.
 * ProcessErrors therefore has to be made before the errors of a test.
 */
#include "foundation/core/error.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/debug_trace.h"

#include <doctest/doctest.h>

namespace {

// An error kind of another module that counts how many of its kind were destroyed.
class CountedError : public KVError {
public:
    CountedError(const KVFirst* source, std::int32_t code) : KVError(source, code, 0) {}
    ~CountedError() override { ++s_destroyed; }
    static inline int s_destroyed = 0;
};

// A process error list for one test, released the way the library releases it.
class ProcessErrors {
public:
    ProcessErrors()
    {
        // The counter is static and outlives a test, so it starts again from zero with each new
        // list.
        CountedError::s_destroyed = 0;
        Set_ErrorList(new KVErrorList(20));
    }
    ~ProcessErrors() { ErrorRelease(); }

    KVErrorList& List() const { return *Get_ErrorList(); }
};

} // namespace

TEST_CASE("the list keeps the 20 newest errors of the process, whoever they belong to")
{
    const ProcessErrors errors;
    KVFirst first, others;
    new CountedError(&first, 1);
    // Codes 1 to 21 are one too many for 20 places. The oldest, code 1, is deleted, and as it was
    // the only error of first, that source then has none. The list runs from newest to oldest, so
    // its tail is code 2.
    for (std::int32_t code = 2; code <= 21; ++code)
        new CountedError(&others, code);
    CHECK(errors.List().GetCount() == 20);
    CHECK(CountedError::s_destroyed == 1);
    CHECK(first.GetErrorCode() == KVError::kNoError);
    CHECK(others.GetErrorCode() == 21);
    CHECK(static_cast<KVError*>(errors.List().GetTail())->GetCode() == 2);
}

TEST_CASE("an instance finds its newest error and deletes all of them when it goes")
{
    const ProcessErrors errors;
    KVFirst bystander;
    new CountedError(&bystander, 7);
    {
        KVFirst source;
        // The list already holds the bystander's error, yet a source without one of its own
        // answers -2.
        CHECK(source.GetErrorCode() == -2);
        CHECK(source.GetError() == nullptr);
        new CountedError(&source, 1);
        KVError* newer = new CountedError(&source, 2);
        CHECK(source.GetError() == newer);
        CHECK(errors.List().FindError(&source) == newer);
        // Only the newest error, code 2, is deleted, so the older code 1 becomes the answer again.
        source.RemoveError();
        CHECK(CountedError::s_destroyed == 1);
        CHECK(source.GetErrorCode() == 1);
        new CountedError(&source, 3);
        CHECK(errors.List().GetCount() == 3);
    }
    // The source's destructor deleted codes 1 and 3, after code 2 went by hand; the bystander's
    // error stays.
    CHECK(CountedError::s_destroyed == 3);
    CHECK(errors.List().GetCount() == 1);

    // A source that does not carry errors leaves them behind; its pointer is then only compared.
    auto* careless = new KVFirst(KVFalse);
    new CountedError(careless, 4);
    delete careless;
    CHECK(errors.List().GetCount() == 2);
    CHECK(bystander.GetErrorCode() == 7);
}

TEST_CASE("an error with its own text answers -1 and that text")
{
    const ProcessErrors errors;
    KVFirst source;
    auto* text = new KVErrorText(&source, "The disk is full.");
    CHECK(source.GetErrorCode() == KVError::kOwnText);
    // The argument is 3 here and 0 below, and the error's own text is the answer to both.
    CHECK(text->GetErrorText(3) == KVString("The disk is full."));
    text->SetErrorText("Try another disk.");
    CHECK(source.GetError()->GetErrorText(0) == KVString("Try another disk."));

    // This error lives on the stack. Being declared after errors and source, it is destroyed
    // before the source goes and before the list is released.
    KVError copied(&source, KVError(&source, 42, 0x1234));
    CHECK(copied.GetCode() == 42);
    CHECK(copied.GetProviderKey() == 0x1234);
    CHECK(copied.GetObject() == &source);
    // No provider is registered, so a provider's text is empty.
    CHECK(copied.GetErrorText(1).IsEmpty());
    CHECK(KVError(&source, 5, 0).GetErrorText(1).IsEmpty());
}

TEST_CASE("an error deleted directly leaves the list, and one made without a list joins none")
{
    {
        const ProcessErrors errors;
        KVFirst source;
        KVError* error = new CountedError(&source, 1);
        new CountedError(&source, 2);
        // Deleting an error unlinks it from the list, so the source's newer error is found without
        // touching freed memory.
        delete error;
        CHECK(errors.List().GetCount() == 1);
        CHECK(source.GetErrorCode() == 2);
        // DeleteHead destroys the error as well as its node.
        errors.List().DeleteHead();
        CHECK(errors.List().IsEmpty());
    }
    CHECK(Get_ErrorList() == nullptr);
    KVFirst source;
    // With no process list the error stands alone, and the source's queries must answer as if
    // there were no error.
    const CountedError alone(&source, 9);
    CHECK(source.GetErrorCode() == KVError::kNoError);
    CHECK(source.GetError() == nullptr);
    // There is nothing to compare here; the call only has to return when no list exists.
    source.RemoveError();
}

TEST_CASE("starting and releasing the errors leaves nothing behind")
{
    // The process's slots are made once, before counting.
    Set_ErrorList(nullptr);
    Set_DebugTrace(nullptr);
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    REQUIRE(ErrorInitialisations() == 1);
    REQUIRE(Get_ErrorList() != nullptr);
    CHECK(Get_ErrorList()->GetCapacity() == 20);
    REQUIRE(KVUnknownErrorText != nullptr);
    CHECK(*KVUnknownErrorText == KVString("Unknown Error"));
    CHECK(Get_DebugTrace() != nullptr);

    // This source outlives the list, so its queries and its destructor run after ErrorRelease and
    // have to manage without one.
    KVFirst source;
    new KVErrorText(&source, "left in the list");
    new KVError(&source, 3, 0);
    // Released with its entries still in it.
    ErrorRelease();
    CHECK(Get_ErrorList() == nullptr);
    CHECK(KVUnknownErrorText == nullptr);
    CHECK(source.GetErrorCode() == KVError::kNoError);

    // The debug trace belongs to the library's release.
    delete Get_DebugTrace();
    // The slot would otherwise keep the address of the deleted trace.
    Set_DebugTrace(nullptr);
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}
