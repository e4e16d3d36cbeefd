#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ProgressWindow;

// How a cell is compared with what the user asked for.
enum TSearchMode {
    smRange = 1,   // "Диапазон:" from .. to, as the Fieldcheck module's range test says
    smExact = 2,   // "Точно:" the whole cell
    smInclude = 3, // "Включение:" a part of the cell
};

// Where the hits go.
enum TResultOutput {
    roWindow = 1, // "В отдельное окно": the results window
    roList = 2,   // "Ниже в список": the find dialog's list of hit lines
    roFile = 3,   // "В текстовый файл:"
};

// Where FindEntries puts what it finds: the find dialog's list of hit lines
// and the results window. The find dialog hands itself over.
class SearchTargets
{
public:
    virtual ~SearchTargets() = default;

    // The list of hit lines.
    virtual void ClearLines() = 0;
    virtual void AddLines(const QStringList &lines) = 0;

    // The results window: emptied, given the hits (rows of the main table,
    // in table order), then shown modally until the user closes it.
    virtual void ClearResults() = 0;
    virtual void AddResults(const QList<int> &rows) = 0;
    virtual void ShowResults() = 0;
};

// "Обнаружено вхождение: строка №17" for a hit in row 17.
QString HitLine(int row);
// The row a hit line names (the decimal number at its end), or 0 when it
// ends in no number.
int HitLineRow(const QString &line);

// Looks through the records of the main table for Text (smExact,
// smInclude) or the range From .. To (smRange) in one column (1 .. 4),
// letter case ignored or respected, under the progress window of
// Docbridge.dll and with the text functions of Fieldcheck.dll, and delivers
// every hit to Output: the results window, the list of hit lines, or the text
// file FileName (one hit line a row, then the list is emptied). Every search
// first empties both the list and the results window. Missing modules are
// reported and change nothing; so is a file that could not be written,
// which keeps its lines in the list.
//
// An empty Text finds nothing by inclusion; by exact value it finds the
// empty cells and the cells of one blank (what a sort leaves in an empty
// cell). A Text longer than a field can hold finds nothing.
void FindEntries(SearchTargets &targets, TSearchMode Mode, TResultOutput Output, bool IgnoreCase, int Column,
                 const QString &From, const QString &To, const QString &Text, const QString &FileName);

// The rows of the main table that match, in table order, one progress step
// per record (the loop of FindEntries; the modules must be loaded).
class FieldcheckLibrary;
QList<int> MatchingRows(const FieldcheckLibrary &fieldcheck, ProgressWindow *progress, TSearchMode Mode,
                        bool IgnoreCase, int Column, const QString &From, const QString &To, const QString &Text);

// Writes lines into fileName, replacing the file once the new one is whole:
// Windows-1251, each line ending in CR LF. A file that could not be written
// is reported (and the old one stays as it was); an empty name is reported
// as no file chosen. Returns whether the file was written.
bool WriteHitLines(const QString &fileName, const QStringList &lines);

// Asks whether an existing file may be replaced; true when there is no such
// file or the user says yes.
bool MayReplaceFile(const QString &fileName);

// The progress window a search runs under: Docbridge.dll's, or nothing when
// the module is missing. Tests put their own in its place; an empty
// function restores the module's.
void SetSearchProgress(std::function<std::unique_ptr<ProgressWindow>()> openProgress);
