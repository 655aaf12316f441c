#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/SwatchLines.h"

// Swatch exchange: writes a swatch list into the palette formats of other
// programs and reads their files back into swatch lines.
//
// Everything here works on plain data (the list's lines, its name, paths), so
// the export/import wizard hands in what the main window holds and appends
// what comes back; nothing here touches a window.
//
// Every operation returns false on failure with a message for the user in
// `error` (when given). Writers replace the target atomically: a failed write
// leaves the old file, or none, never part of a new one. Readers never read
// past the end of their input; they append to `lines` only from a file in
// which they find a colour, and refuse any other, leaving `lines` as it was.

// What the writers take from the current swatch list.
struct TExportSource
{
    QStringList Lines;  // the list's lines in list order
    QString Name;       // the list's name: the heading of the HTML sheet
    QString ColorFile;  // the list's ".color" file: what COLOR copies
    // The lines as the list stores them; when given, the writers read these
    // instead of Lines, without making each line into text first.
    const TSwatchLines *Stored = nullptr;
};

// One exchange format as the export/import wizard lists it, offers it in the
// file dialogs and explains it, with the functions that write and read it.
// The wizard takes everything it shows from this table, so a format is
// described once.
struct TExchangeFormat
{
    using Writer = bool (*)(const TExportSource &source, const QString &path, QString *error);
    // Appends the lines read from the file's bytes; see TSwatchExchange's
    // byte readers.
    using Reader = bool (*)(QByteArrayView bytes, QStringList &lines, QString *error);
    // The same, appending the lines as a list stores them.
    using StoredReader = bool (*)(QByteArrayView bytes, TSwatchLines &lines, QString *error);

    QString Name;            // the keyword the wizard lists and hands back: "ACT"
    QString Extension;       // without the dot: "act"
    QString Filter;          // the file dialogs' filter: "ACT files (*.act)|*.act"
    QString Explain;         // the wizard's explanation line: the name, ":" and the text
    Writer Write = nullptr;  // null when the format is not written
    Reader Read = nullptr;   // null when the format is not read
    StoredReader ReadStored = nullptr;

    bool CanExport() const { return Write != nullptr; }
    bool CanImport() const { return Read != nullptr; }
    // The explanation the wizard shows: the text after the line's first ":".
    QString ExplainText() const;
};

class TSwatchExchange
{
public:
    // ---- the formats -------------------------------------------------------

    // Every format, in the order the wizard lists them.
    static const QList<TExchangeFormat> &Formats();
    // The format with exactly this name (case matters); null for none.
    static const TExchangeFormat *FindFormat(const QString &name);
    // The formats the wizard offers for export and for import, in order.
    static QList<const TExchangeFormat *> ExportFormats();
    static QList<const TExchangeFormat *> ImportFormats();

    // ---- export ------------------------------------------------------------

    // Writes the format named `format` (see FindFormat). An unknown name, or
    // one that is not written, writes nothing.
    static bool Export(const QString &format, const TExportSource &source, const QString &path,
                       QString *error = nullptr);

    // A byte-for-byte copy of the list's ".color" file.
    static bool ExportColor(const QString &colorFile, const QString &path, QString *error = nullptr);

    // The writers below take the colour lines of `lines` and skip the others,
    // except the HTML sheet, which shows separators and labels too.
    static bool ExportAct(const QStringList &lines, const QString &path, QString *error = nullptr);
    static bool ExportAcf(const QStringList &lines, const QString &path, QString *error = nullptr);
    // Refuses more than 65535 colours: the format's count is 16 bits.
    static bool ExportAco(const QStringList &lines, const QString &path, QString *error = nullptr);
    // `today` is the creation date written in the header, in the system's
    // short form with ASCII digits.
    static bool ExportAi(const QStringList &lines, const QString &path, QString *error = nullptr,
                         const QDate &today = QDate::currentDate());
    static bool ExportUsl(const QStringList &lines, const QString &path, QString *error = nullptr);
    static bool ExportCss(const QStringList &lines, const QString &path, QString *error = nullptr);
    // `name` is the list's name, the page's heading.
    static bool ExportHtml(const QStringList &lines, const QString &name, const QString &path,
                           QString *error = nullptr);

    // ---- import ------------------------------------------------------------

    // Reads the format named `format` (see FindFormat) and appends the lines
    // read to `lines`. An unknown name, or one that is not read (AI), reads
    // nothing. `noColour` (when given) tells whether a refusal was only for
    // a file of the format that holds no colour, which asks for other words
    // than a file that cannot be read.
    static bool Import(const QString &format, const QString &path, QStringList &lines,
                       QString *error = nullptr, bool *noColour = nullptr);
    // The same, appending the lines as a list stores them, none made into
    // text on the way.
    static bool Import(const QString &format, const QString &path, TSwatchLines &lines,
                       QString *error = nullptr, bool *noColour = nullptr);

    static bool ImportColor(const QString &path, QStringList &lines, QString *error = nullptr);
    static bool ImportAct(const QString &path, QStringList &lines, QString *error = nullptr);
    static bool ImportAcf(const QString &path, QStringList &lines, QString *error = nullptr);
    static bool ImportAco(const QString &path, QStringList &lines, QString *error = nullptr);
    static bool ImportUsl(const QString &path, QStringList &lines, QString *error = nullptr);

    // The readers' work on the file's bytes, for callers that hold them.
    static bool ImportColorBytes(QByteArrayView bytes, QStringList &lines, QString *error = nullptr);
    static bool ImportActBytes(QByteArrayView bytes, QStringList &lines, QString *error = nullptr);
    static bool ImportAcfBytes(QByteArrayView bytes, QStringList &lines, QString *error = nullptr);
    static bool ImportAcoBytes(QByteArrayView bytes, QStringList &lines, QString *error = nullptr);
    static bool ImportUslBytes(QByteArrayView bytes, QStringList &lines, QString *error = nullptr);

    // An ACF values line: three 16-bit channel values (0..65535) separated by
    // single blanks, each divided by 257 into 0..255.
    static bool ParseRgb16(const QString &line, int &r, int &g, int &b);

    // The integer whose digits follow the seven-character key ("RVALUE=")
    // that starts at `keyPos`; -1 when no digit follows or the digits are
    // beyond a 32-bit integer.
    static int ValueAfterKey(const QString &text, qsizetype keyPos);
};
