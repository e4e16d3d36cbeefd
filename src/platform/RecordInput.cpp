/*
 * Cleans and checks text for record edits: validate first flattens line breaks and tabs, then
 * tests the code page and the length on the result.
 */
#include "platform/RecordInput.h"

#include "platform/Cp1251.h"

#include <QLineEdit>

// A negative limit becomes 0, which accepts only the empty text.
RecordTextValidator::RecordTextValidator(int maxLength, QObject *parent)
    : QValidator(parent)
    , m_maxLength(qMax(0, maxLength))
{
}

// For example, "a", CR, LF, tab, "b" is five characters and becomes four: "a", two spaces, "b".
QString RecordTextValidator::flattened(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out.append(QLatin1Char(' '));
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\t')) {
            out.append(QLatin1Char(' '));
        } else {
            out.append(ch);
        }
    }
    return out;
}

QValidator::State RecordTextValidator::validate(QString &input, int &pos) const
{
    const QString flat = flattened(input);
    if (flat.size() != input.size()) {
        // A CR LF pair became one space: the cursor moves back with the text.
        pos = int(qMin<qsizetype>(pos, flat.size()));
    }
    input = flat;
    // There is no Intermediate result: on Invalid the line edit refuses the change and keeps its
    // former text.
    if (!Cp1251::canEncode(input))
        return Invalid;
    // Every character the code page holds is one character here too.
    if (input.size() > m_maxLength)
        return Invalid;
    return Acceptable;
}

void RecordTextValidator::fixup(QString &input) const
{
    input = flattened(input);
}

void SetRecordTextInput(QLineEdit *edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    // setValidator does not take ownership; the edit as parent deletes the validator.
    edit->setValidator(new RecordTextValidator(maxLength, edit));
}
