#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one place where record texts cross between Windows-1251 bytes (files,
// the clipboard store, the module boundary) and QString. The tables are built
// once from Qt's own "windows-1251" codec.
namespace Cp1251 {

QString decode(QByteArrayView bytes);
QString decode(const char *data, qsizetype length);
// Decodes length bytes into out, which has room for length characters.
void decodeInto(const char *data, qsizetype length, QChar *out);

// Characters the code page lacks become '?'.
QByteArray encode(QStringView text);

// Encodes at most capacity characters of text into out; returns how many.
qsizetype encodeInto(QStringView text, char *out, qsizetype capacity);

// True when every character of text exists in the code page.
bool canEncode(QStringView text);

// The text with every character the code page lacks replaced, so that all of
// it can be stored: a few common ones by their usual stand-ins ("₽" by
// "руб.", the typographic spaces by a space, the other hyphens and the minus
// sign by "-"), invisible joiners and marks left out, any other character
// (one code point, an accent composed with its letter first) by "?".
QString withStandIns(QStringView text);

// The character that byte b stands for.
QChar charAt(unsigned char b);

} // namespace Cp1251
