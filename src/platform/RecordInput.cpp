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
    // The text before and after the cursor apart, so that the cursor stays
    // behind what was just typed or pasted.
    const qsizetype cursor = qBound(qsizetype(0), qsizetype(pos), input.size());
    const QString before = Cp1251::withStandIns(flattened(input.left(cursor)));
    const QString after = Cp1251::withStandIns(flattened(input.mid(cursor)));
    input = before + after;
    pos = int(before.size());
    // Every character the code page holds is one character here too.
    qsizetype excess = input.size() - m_maxLength;
    if (excess > 0) {
        const qsizetype cut = qMin<qsizetype>(excess, pos);
        input.remove(pos - cut, cut);
        pos -= int(cut);
        excess -= cut;
        input.chop(excess);
    }
    return Acceptable;
}

void RecordTextValidator::fixup(QString &input) const
{
    int pos = int(input.size());
    validate(input, pos);
}

void SetRecordTextInput(QLineEdit *edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    // setValidator does not take ownership; the edit as parent deletes the validator.
    edit->setValidator(new RecordTextValidator(maxLength, edit));
}
