// A format picture: a text such as dd/mm/yyyy or #,##0.00 recognised once into a list of tokens (which word, after
// how many literal characters, in which case) and the literal text that remains when the tokens are taken out.
// The picture owns its token list and the tokens in it.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

class KVListLPKVFirst;
class KVTimeFmt;

class KVFormat : public KVFirst {
    KV_DECLARE_CLASS(KVFormat)

public:
    KVFormat();
    explicit KVFormat(const KVString& text);
    // Takes the list as it is.
    KVFormat(const KVString& text, KVListLPKVFirst* tokens, const KVString& literal);
    KVFormat(const KVFormat& other);
    ~KVFormat() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
    virtual KVFormat& operator=(const KVFormat& other);

    const KVString& GetPicture() const { return m_text; }
    void SetPicture(const KVString& text) { m_text = text; }
    // Null until the picture is recognised; a missing list counts as an empty one.
    KVListLPKVFirst* GetList() const { return m_tokens; }
    // Deletes the list held before, unless it is the same one.
    KVListLPKVFirst* SetList(KVListLPKVFirst* tokens);
    const KVString& GetSeparators() const { return m_literal; }
    void SetSeparators(const KVString& literal) { m_literal = literal; }

    // The token count, each token's kind, position and case mode, then the literal text; the text is not stored.
    void Save(KVVirtualOutputStream& stream) const;
    void Restore(KVVirtualInputStream& stream);

private:
    void DeleteTokens();
    void CopyTokens(const KVFormat& other);

    KVString m_text;
    KVListLPKVFirst* m_tokens = nullptr;
    KVString m_literal;
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVFormat*& picture);
