// The installation disks of a product: a DISK line declares a disk by its label, two names of folders below the
// source folder that may hold its files, and further folder references. A disk knows where it was last found and
// asks the user for itself in a prompt dialog. The disk owns that folder; its owner (the package or product that
// declared it) evaluates the label and outlives it.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_system.h"
#include "gui/framework/window.h"

#include <memory>
#include <utility>

class CGUIImageCtrl;
class KVDirectory;
class KVImage;
class KVScriptScope;
class KVScriptWriter;

class KVDisk : public KVFirst {
public:
    explicit KVDisk(KVScriptScope* owner) : m_owner(owner) {}
    // A disk of another owner with the declaration and the folder of the given one.
    KVDisk(KVScriptScope* owner, const KVDisk& other);
    KVDisk(const KVDisk&) = delete;
    KVDisk& operator=(const KVDisk&) = delete;
    ~KVDisk() override;

    // Needs at least four items: the label, the two folder names, then the folder references, of which empty ones
    // are left out. 0 leaves the disk as it was.
    virtual KVSuccess SetFromList(const KVArrayKVString& items);
    // The folder that holds the file of the disk, kept as the disk's folder; null when none does.
    virtual KVDirectory* Locate(const KVDirectory* source, const KVString& fileName);
    virtual const KVString& GetThirdText() const { return m_secondFolder; }
    virtual const KVString& GetFirstText() const { return m_label; }
    virtual const KVString& GetSecondText() const { return m_firstFolder; }
    virtual const KVArrayKVString& GetFiles() const { return m_references; }
    // Forgets where the disk was found.
    virtual void ReleaseDirectory();
    // Asks the user for the disk until a folder is given or the user cancels (null). Shows nothing in a silent run.
    virtual KVDirectory* Prompt();
    virtual void Write(KVScriptWriter& writer) const;
    // The declaration, its fourth text and the owner; the other's folder is copied into an instance of this disk's
    // own.
    virtual void CopyFrom(const KVDisk& other);
    virtual KVScriptScope* GetOwner() const { return m_owner; }

    void SetOwner(KVScriptScope* owner) { m_owner = owner; }
    KVDirectory* GetDirectory() const { return m_directory; }
    // The file that the last Locate found, in its own or its compressed name, so that it need not be looked for
    // again; null once taken or after a prompt. The caller gives it back.
    KVFileDescriptor* TakeFoundFile() { return std::exchange(m_found, nullptr); }

private:
    // Keeps the candidate when it holds the file, else gives it back.
    bool Accept(KVLent<KVDirectory> candidate, const KVString& fileName);
    // Keeps the file found; false when there is none.
    bool KeepFound(KVFileDescriptor* file);

    KVString m_label;
    KVString m_firstFolder;
    KVString m_secondFolder;
    KVArrayKVString m_references;
    KVScriptScope* m_owner;
    // Travels with the declaration when a disk is copied; no DISK line fills it.
    KVString m_fourthText;
    KVDirectory* m_directory = nullptr;
    KVFileDescriptor* m_found = nullptr;
};

// The folder that a disk's folder reference names: a standard directory written $NAME$ inside the reference, under
// the master's shared directory when there is one, else under the directory's default name. The path is the
// reference with that part replaced. The directory answered is null when the reference names no standard directory
// or the path does not exist; the caller gives it back.
KVDirectory* ResolveFolderReference(const KVString& reference, KVString& path);

// Asks for a disk: OK when it is in the drive, Browse for a folder that holds its files, or Cancel.
class KVPromptDialog : public KVDialog {
public:
    enum Answer : short { kInserted = 1, kCancelled = 2, kBrowsed = 4650 };

    // A text that is not final is the label, put into the insert-disk message.
    KVPromptDialog(const KVString& text, KVCommandTarget* owner, KVWindow* parent, int textIsFinal);
    ~KVPromptDialog() override;

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;
    // The folder chosen with Browse, or null; TakeValue hands it over.
    KVDirectory* GetValue() const { return m_value; }
    KVDirectory* TakeValue();

private:
    KVString m_text;
    KVDirectory* m_value = nullptr;
    int m_textIsFinal;
    std::unique_ptr<KVImage> m_image;
    std::unique_ptr<CGUIImageCtrl> m_picture;
};
