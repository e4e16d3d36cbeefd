// Address-book cards, vCard 2.1, 3.0 and 4.0 (.vcf), read as one table:
// a title row ("Ф.И.О.", "Адрес", "Телефон", "Примечание") and one row a
// card.
//
// - The file's encoding: a byte order mark, else UTF-8 when the bytes are
//   UTF-8, else Windows-1251; a property's CHARSET= (2.1) decides for its
//   own value, an unknown charset falls back to the file's.
// - Folded lines (a line starting with a space or tab continues the one
//   before; version 2.1 keeps that white space), QUOTED-PRINTABLE values
//   with their soft line breaks, and lines that cannot start a property
//   taken as a continuation (a line break inside the value) rather than
//   lost.
// - The name: N as "Фамилия Имя Отчество" when N names a family (FN
//   usually puts the given name first), else FN, else N's other names; the
//   address: the preferred LABEL (a 4.0 ADR's LABEL= too), else the
//   preferred ADR's parts joined by ", "; every TEL, joined by ", " (a tel:
//   URI as its number, an extension as " доб. N"); every NOTE, joined by a
//   space. Cards nested inside a card (AGENT) are not read as cards.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openVCard(Bytes file, std::string &error);

} // namespace docbridge
