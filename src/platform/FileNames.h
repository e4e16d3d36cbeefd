#pragma once

#include <QString>

// File-name helpers shared by every command that takes a file name.
//
// The extension of a name is the text from its last dot on, dot included,
// provided no folder separator ("/" or "\") or drive colon follows that
// dot; otherwise the name has no extension. Extensions are compared with
// the letters A to Z taken without regard to case.

// The extension, dot included, or an empty text.
QString FileExtension(const QString &name);

// The text with the letters A to Z lower-cased and every other character
// left as it is.
QString LowerAsciiLetters(QString text);

// name + ext unless the name's extension already is ext.
QString EnsureExtension(const QString &name, const QString &ext);
