#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The impression-word data: sample colours, each tied to one of the
// impression words. The program's data are two resources of type "CDBFile":
// "coleft", the records of four bytes each (red, green, blue, word index),
// grouped by ascending word index, and "coladj", the words in code page 950,
// one a line (line n is word n).
class TColorEfect
{
public:
    // The program's resources.
    TColorEfect();
    // Data given as the two resources would hold them.
    TColorEfect(QByteArray records, QByteArray wordText);

    // Reads the data the first time it is called; later calls do nothing.
    // Data that are missing give no records or no words; it never fails.
    void Load();

    // The records as read (size / 4 records; a partial record at the end
    // does not count) and the words.
    const QByteArray &Table() const { return table; }
    int RecordCount() const { return int(table.size() / 4); }
    const QStringList &Words() const { return words; }
    bool Loaded() const { return loaded; }

private:
    QByteArray table;
    QStringList words;
    bool loaded = false;
    // Data given instead of the resources.
    std::optional<QByteArray> givenRecords, givenWords;
};

// A data resource of the program's core by type and name, both matched
// without regard to case; empty when there is none.
QByteArray ReadDataResource(const QString &type, const QString &name);

// The impression words of the colour (r, g, b): each word keeps the
// smallest weighted distance of its records, (dR / 6) * dR + (dG / 6) * dG +
// (dB / 6) * dB (integer quotients; a record more than 200 away in any
// channel does not count, an exact record gives 0 for good); the words are
// sorted by distance with the program's own quicksort, whose order among
// equal distances decides which words pass the cut; then every word at
// distance 0, words at distances 1..6 while at most ten such close words
// have been taken, and others while fewer than five words have been taken
// in all, the first word beyond that ending the list. Loads the data first.
QStringList ImpressionWords(TColorEfect &efect, int r, int g, int b);

// The words as the colour information window shows them, joined with "、".
QString ImpressionText(TColorEfect &efect, int r, int g, int b);
