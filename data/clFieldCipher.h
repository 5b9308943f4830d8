#pragma once

#include <QByteArray>
#include <QString>

// The enciphered text form of confidential values: "$@2$" followed by Base64
// (lines of at most 72 characters, each ended by a line feed) of Blowfish-CBC
// over the UTF-8 text zero-padded to whole 8-byte blocks. Values marked "$@$"
// come from an older form and are only deciphered; unmarked values are plain.
//
// The key material is process-wide: 46 ASCII characters laid out as
//   1-8 initialisation vector, 9-24 key (current form),
//   25-32 initialisation vector, 33-46 key (older form).
// It has a built-in default that the booking server shares; the settings file
// may replace it (Parameter/FieldCipherKey). Any thread may call the cipher.
class clFieldCipher
{
public:
    static const QString &currentMarker();
    static const QString &olderMarker();

    static QString defaultKeyMaterial();
    // Replaces the key material for the run; false (and no change) unless the
    // text has the layout above.
    static bool setKeyMaterial(const QString &material);
    static QString keyMaterial();
    static bool isValidKeyMaterial(const QString &material);

    QString encrypt(const QString &text) const;
    QString decrypt(const QString &text, const QString &marker) const;
    QString decryptAny(const QString &text) const;

    static QByteArray base64(const QByteArray &data, bool encode);
    static bool blowfish(const QByteArray &input, bool encipher, QByteArray &output,
                         const QString &marker);
};
