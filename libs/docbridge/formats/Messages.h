// The texts readers and writers give a person (UTF-8; converted to the
// program's code page at the module's boundary).
#pragma once

namespace docbridge::msg {

inline constexpr const char *kEncrypted = "Файл защищён паролем";
inline constexpr const char *kDamaged = "Файл повреждён или обрезан";
inline constexpr const char *kNotWorkbook = "В файле нет книги Microsoft Excel";
inline constexpr const char *kNotDocument = "В файле нет документа Microsoft Word";
inline constexpr const char *kTooLarge =
    "Содержимое файла при распаковке слишком велико или сжато неправдоподобно сильно (возможно, это "
    "«zip-бомба»): файл не открыт";
inline constexpr const char *kDtd =
    "В файле есть объявление типа документа (DTD) или сущностей: такие файлы не открываются";

} // namespace docbridge::msg
