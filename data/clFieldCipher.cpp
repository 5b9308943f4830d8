/*
 * Enciphers and deciphers field values with Blowfish in CBC mode through Crypto++, and wraps the
 * result in Base64 behind a text marker. encrypt zero-pads the UTF-8 bytes, runs blowfish with the
 * current marker's key and puts the marker in front. decryptAny picks the marker a value starts
 * with and hands it to decrypt, which strips the marker, decodes the Base64 and deciphers. keyFor
 * cuts each marker's key and vector out of the process-wide key material. setKeyMaterial and
 * keyMaterial share one mutex over that material, so a replaced key applies from the next call on.
 */
#include "clFieldCipher.h"

#include <QMutex>
#include <QMutexLocker>

#include <cryptopp/base64.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <string>

namespace {

// 8 + 16 + 8 + 14: current vector at offsets 0-7, current key at 8-23, older vector at 24-31,
// older key at 32-45.
const int keyMaterialLength = 46;
const int blockSize = 8;
const int base64LineLength = 72;

QMutex s_keyMutex;
// Set to the default during static initialisation; after that only setKeyMaterial changes it, and
// only with material that passed isValidKeyMaterial.
QString s_keyMaterial = clFieldCipher::defaultKeyMaterial();

std::string toStdString(const QByteArray &bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray fromStdString(const std::string &bytes)
{
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

struct CipherKey
{
    QByteArray key;
    QByteArray vector;
};

CipherKey keyFor(const QString &marker)
{
    const QByteArray material = clFieldCipher::keyMaterial().toLatin1();
    // The older marker takes a 14-byte key at offset 32 and an 8-byte vector at 24. Every other
    // marker, the current one included, takes a 16-byte key at 8 and the first 8 bytes as vector.
    // Eight bytes is Blowfish's block size.
    if (marker == clFieldCipher::olderMarker())
        return {material.mid(32, 14), material.mid(24, 8)};
    return {material.mid(8, 16), material.left(8)};
}

template <class Mode>
void runCipher(const CipherKey &key, const QByteArray &input, std::string &sink)
{
    Mode mode;
    mode.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte *>(key.key.constData()),
                      static_cast<size_t>(key.key.size()),
                      reinterpret_cast<const CryptoPP::byte *>(key.vector.constData()));
    // With NO_PADDING the input must be whole 8-byte blocks: encrypt pads beforehand, and
    // ciphertext of any other length makes the filter throw, which blowfish catches.
    CryptoPP::StringSource source(
        toStdString(input), true,
        new CryptoPP::StreamTransformationFilter(
            mode, new CryptoPP::StringSink(sink),
            CryptoPP::BlockPaddingSchemeDef::NO_PADDING));
}

} // namespace

const QString &clFieldCipher::currentMarker()
{
    static const QString marker = QStringLiteral("$@2$");
    return marker;
}

const QString &clFieldCipher::olderMarker()
{
    static const QString marker = QStringLiteral("$@$");
    return marker;
}

QString clFieldCipher::defaultKeyMaterial()
{
    return QStringLiteral("20260412Selvarin6Field!K20260412SelvarinOld#K1");
}

bool clFieldCipher::isValidKeyMaterial(const QString &material)
{
    if (material.size() != keyMaterialLength)
        return false;
    for (const QChar c : material) {
        // Only printable ASCII without the space is accepted, so the toLatin1 in keyFor loses
        // nothing.
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    // Offsets 0-7 and 24-31, the two vectors, must be digits.
    for (int i = 0; i < blockSize; ++i) {
        if (!material.at(i).isDigit() || !material.at(24 + i).isDigit())
            return false;
    }
    return true;
}

bool clFieldCipher::setKeyMaterial(const QString &material)
{
    if (!isValidKeyMaterial(material))
        return false;
    // The material is validated before the lock is taken, so an invalid call never blocks other
    // threads.
    QMutexLocker locker(&s_keyMutex);
    s_keyMaterial = material;
    return true;
}

QString clFieldCipher::keyMaterial()
{
    // Returns a copy made under the lock, so a caller never sees a half-written value.
    QMutexLocker locker(&s_keyMutex);
    return s_keyMaterial;
}

QString clFieldCipher::encrypt(const QString &text) const
{
    // Empty text stays empty and unmarked.
    if (text.isEmpty())
        return text;
    QByteArray bytes = text.toUtf8();
    // For example, 13 bytes give (8 - 5) % 8 = 3 zero bytes, making 16; 16 bytes give (8 - 0) % 8
    // = 0.
    const int padding = (blockSize - bytes.size() % blockSize) % blockSize;
    bytes.append(QByteArray(padding, '\0'));
    QByteArray enciphered;
    // If enciphering fails, the text is returned plain and unmarked.
    if (!blowfish(bytes, true, enciphered, currentMarker()))
        return text;
    return currentMarker() + QString::fromUtf8(base64(enciphered, true));
}

// A value that cannot be deciphered comes back as the text after its marker.
QString clFieldCipher::decrypt(const QString &text, const QString &marker) const
{
    // Does not check that text really starts with marker; it only drops that many characters.
    const QString rest = text.mid(marker.size());
    // Crypto++'s decoder skips the line feeds that the encoder put in every 72 characters.
    const QByteArray bytes = base64(rest.toUtf8(), false);
    QByteArray deciphered;
    if (!blowfish(bytes, false, deciphered, marker))
        return rest;
    // Drops every NUL character, the padding included.
    return QString::fromUtf8(deciphered).remove(QChar(0));
}

QString clFieldCipher::decryptAny(const QString &text) const
{
    if (text.startsWith(olderMarker()))
        return decrypt(text, olderMarker());
    if (text.startsWith(currentMarker()))
        return decrypt(text, currentMarker());
    return text;
}

QByteArray clFieldCipher::base64(const QByteArray &data, bool encode)
{
    std::string result;
    if (encode) {
        CryptoPP::StringSource source(
            toStdString(data), true,
            new CryptoPP::Base64Encoder(new CryptoPP::StringSink(result), true, base64LineLength));
    } else {
        CryptoPP::StringSource source(toStdString(data), true,
                                      new CryptoPP::Base64Decoder(new CryptoPP::StringSink(result)));
    }
    return fromStdString(result);
}

bool clFieldCipher::blowfish(const QByteArray &input, bool encipher, QByteArray &output,
                             const QString &marker)
{
    const CipherKey key = keyFor(marker);
    std::string sink;
    try {
        if (encipher)
            runCipher<CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Encryption>(key, input, sink);
        else
            runCipher<CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Decryption>(key, input, sink);
    } catch (const CryptoPP::Exception &) {
        // The output still holds whatever the sink took in before the exception.
        output = fromStdString(sink);
        return false;
    }
    output = fromStdString(sink);
    return true;
}
