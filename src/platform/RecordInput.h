#pragma once

#include <QValidator>

class QLineEdit;

// The rule for every edit that takes record text: only characters the
// record file can hold (Windows-1251), line breaks and tabs (pasted ones)
// turned into spaces, and at most maxLength characters of the code page.
// Other characters, typed or pasted, are replaced (Cp1251::withStandIns),
// never refused; what a replacement adds beyond the limit is cut from the
// end of the text just put in.
class RecordTextValidator : public QValidator
{
    Q_OBJECT
public:
    explicit RecordTextValidator(int maxLength, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    int maxLength() const { return m_maxLength; }

    // CR LF, CR, LF and tab each become one space.
    static QString flattened(const QString &text);

private:
    int m_maxLength;
};

// Puts the rule on an edit (its validator and its length limit).
void SetRecordTextInput(QLineEdit *edit, int maxLength = 100);
