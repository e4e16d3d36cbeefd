#pragma once

#include <QString>

// Fixed message texts that more than one part of the program shows.
namespace Messages {

// A command needs Fieldcheck.dll and it is missing.
inline QString fieldcheckMissing()
{
    return QStringLiteral("Библиотека функций для проверки записей \"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено");
}

// A command needs Docbridge.dll and it is missing.
inline QString docbridgeMissing()
{
    return QStringLiteral("Библиотека функций для работы с Microsoft Office \"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено");
}

inline QString libraryMissingCaption() { return QStringLiteral("Библиотека не найдена"); }

} // namespace Messages
