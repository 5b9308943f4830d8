/*
 * Wraps one QTranslator for a compiled language file of the build. The constructor loads it,
 * install and remove add it to the application or take it away, and the destructor calls remove,
 * so a test that forgets remove leaves no language installed.
 */
#include "clTestTranslator.h"

#include <QCoreApplication>

clTestTranslator::clTestTranslator(const QString &language)
{
    load(language);
}

clTestTranslator::~clTestTranslator()
{
    remove();
}

QString clTestTranslator::qmPath(const QString &language)
{
    // ctest hands every test the build folder; the translations target
    // writes the compiled files into its bin folder.
    return qEnvironmentVariable("SELVARIN_BINARY_DIR") + QStringLiteral("/bin/selvarin6_")
           + language + QStringLiteral(".qm");
}

bool clTestTranslator::load(const QString &language)
{
    m_path = qmPath(language);
    // The path is kept even when loading fails, so a failure message can still name the file that
    // was tried.
    m_loaded = m_translator.load(m_path);
    return m_loaded;
}

QString clTestTranslator::text(const char *context, const char *source) const
{
    return m_translator.translate(context, source);
}

QString clTestTranslator::keyName(const Key &key)
{
    return QStringLiteral("%1 / %2").arg(QLatin1String(key.context), QLatin1String(key.source));
}

void clTestTranslator::install()
{
    if (!m_installed)
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

void clTestTranslator::remove()
{
    // The translator is only taken off when install succeeded; m_installed stays false when
    // installTranslator refused.
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}
