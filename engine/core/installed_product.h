// What a run installed, as recorded in the installation's setup directory: the installed description of a product
// (the setup-script form, extension "inb") and the install log "Setup.log", to which every run appends. An installed
// product is a product read from its installed description; it owns its open log file and the writer over it.
#pragma once

#include "engine/core/product_package.h"

class KVFile;
class KVTextFileWriter;

class KVInstalledProduct : public KVProductPackage {
public:
    // Takes the descriptor; without one the product's base name is "Setup".
    explicit KVInstalledProduct(KVFileDescriptor* description);
    ~KVInstalledProduct() override;

    void HandleHeaderKeyword(KVSuccess& result, KVScriptFile& reader, std::int32_t code, const KVString& key,
                             const KVString& value) override;
    // Only the description itself counts; nothing else is searched.
    KVBool FindDescriptionFile() override;
    void WriteLogLine(const KVString& text) override;

    const KVString& GetInstallDate() const { return m_installDate; }
    KVTextFileWriter* GetLogWriter() const { return m_logWriter; }

private:
    friend KVSuccess OpenInstallLog(KVInstalledProduct& product, const KVString& header);
    friend void CloseInstallLog(KVInstalledProduct& product);

    KVString m_installDate;
    KVFile* m_logFile = nullptr;
    KVTextFileWriter* m_logWriter = nullptr;
};

// The installed product of the setup directory, or null: the first installed description that opens, names an
// installation server and reads whole. Its installed languages become the run's chosen languages.
KVInstalledProduct* FindInstalledProduct(KVDirectory* setupDirectory);
// The file type under which a description is set aside while a new one replaces it where the platform cannot do
// that in one step.
KVInternalFileType SetAsideDescriptionType();
// Opens the install log for appending and writes the run's date line and the header; a log that cannot be opened
// leaves the run without one. Always 1.
KVSuccess OpenInstallLog(KVInstalledProduct& product, const KVString& header);
// The writer when the log is open, after writing the text and CR LF; otherwise null and nothing is written.
KVTextFileWriter* WriteLogLine(KVInstalledProduct& product, const KVString& text);
// Ends the run's block with an empty line pair and closes the file.
void CloseInstallLog(KVInstalledProduct& product);
// Writes the installed description beside the old one and puts it in place only when it was written whole; the
// old one stays otherwise. A product without top-level packages has its description removed instead.
[[nodiscard]] KVSuccess WriteInstalledDescription(KVInstalledProduct& product, int binary);
// Closes the log and, when nothing of the product remains installed, takes away its records.
KVSuccess FinishProduct(KVInstalledProduct& product);
// The date and time as the install log and the installed description give them.
KVString InstallDateText();
