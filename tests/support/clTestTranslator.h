#pragma once

#include <QString>
#include <QTranslator>

// One of the compiled translator files of the build (selvarin6_de.qm,
// selvarin6_en.qm in SELVARIN_BINARY_DIR/bin), for tests that check texts:
//
//     clTestTranslator translator(QStringLiteral("de"));
//     QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
//     QVERIFY(!translator.text("clMsgBox", "Cancel").isEmpty());
//     translator.install();   // the application shows its texts in German
//     ...
//     translator.remove();    // or left to the destructor
//
// Several test folders load these files and look keys up; one helper keeps
// where the files are and how a missing key is named in one place.
class clTestTranslator
{
public:
    // A text to look up: its class (context) and its source text.
    struct Key
    {
        const char *context;
        const char *source;
    };

    clTestTranslator() = default;
    explicit clTestTranslator(const QString &language);
    ~clTestTranslator();

    clTestTranslator(const clTestTranslator &) = delete;
    clTestTranslator &operator=(const clTestTranslator &) = delete;

    // The compiled file of a language ("de", "en") in the build.
    static QString qmPath(const QString &language);

    // Loads the file of a language; false when it is missing or unreadable.
    bool load(const QString &language);
    bool isLoaded() const { return m_loaded; }
    // The file last loaded (or tried), for failure messages.
    QString path() const { return m_path; }

    // The translation of a key; empty when the file has none.
    QString text(const char *context, const char *source) const;
    QString text(const Key &key) const { return text(key.context, key.source); }

    // "context / source", naming a key in a failure message.
    static QString keyName(const Key &key);

    // Makes (or stops making) the application show this language; the
    // destructor removes a translator that is still installed.
    void install();
    void remove();

private:
    QTranslator m_translator;
    QString m_path;
    bool m_loaded = false;
    bool m_installed = false;
};
