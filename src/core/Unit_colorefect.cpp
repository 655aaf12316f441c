/*
 * Finds impression words for an RGB colour from two data blobs. One is a table of 4-byte records
 * (red, green, blue, word index); the other is code page 950 text with one word per line.
 * TColorEfect loads both once, from bytes given at construction or from the core resources that
 * ReadDataResource finds. ImpressionWords scores each word by its closest record, sorts the words
 * with SortByDistance and takes them from the front; ImpressionText joins the result with "、".
 */
#include "core/Unit_colorefect.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

// The core's own resource file is linked into a static library; it is
// registered by name before its first use.
static void InitCoreResources()
{
    // A static local is initialised once, even across threads, so the resource registration runs
    // only on the first call.
    static const bool registered = [] {
        Q_INIT_RESOURCE(coredata);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

const QString kResourceType = QStringLiteral("CDBFile");
const QString kRecordsName = QStringLiteral("coleft");
const QString kWordsName = QStringLiteral("coladj");

struct Slot
{
    int word;
    int dist; // -1: no record counted
};

// The order of equal distances is part of the result (it decides which
// words pass the five-word cut), so this is the program's quicksort as it
// stands, its loop running while i < j.
void SortByDistance(std::vector<Slot> &slots, int lo, int hi)
{
    int i = lo, j = hi;
    // The pivot is kept by value, so the swaps below cannot move it.
    const int pivot = slots[size_t((lo + hi) / 2)].dist;
    do {
        while (slots[size_t(i)].dist < pivot)
            ++i;
        while (slots[size_t(j)].dist > pivot)
            --j;
        if (i <= j) {
            std::swap(slots[size_t(i)], slots[size_t(j)]);
            ++i;
            --j;
        }
    } while (i < j);
    if (lo < j)
        SortByDistance(slots, lo, j);
    if (i < hi)
        SortByDistance(slots, i, hi);
}

} // namespace

QByteArray ReadDataResource(const QString &type, const QString &name)
{
    InitCoreResources();
    const QDir root(QStringLiteral(":/"));
    // Folder and file names match case-insensitively. The first match that opens is returned; no
    // match gives an empty array.
    for (const QString &folder : root.entryList(QDir::Dirs)) {
        if (folder.compare(type, Qt::CaseInsensitive) != 0)
            continue;
        const QDir dir(root.filePath(folder));
        for (const QString &file : dir.entryList(QDir::Files)) {
            if (file.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            QFile resource(dir.filePath(file));
            if (resource.open(QIODevice::ReadOnly))
                return resource.readAll();
        }
    }
    return {};
}

TColorEfect::TColorEfect() = default;

TColorEfect::TColorEfect(QByteArray records, QByteArray wordText)
    : givenRecords(std::move(records))
    , givenWords(std::move(wordText))
{
}

void TColorEfect::Load()
{
    // Words are appended, so loading twice would repeat them.
    if (loaded)
        return;
    table = givenRecords ? *givenRecords : ReadDataResource(kResourceType, kRecordsName);
    const QByteArray wordText = givenWords ? *givenWords : ReadDataResource(kResourceType, kWordsName);
    for (const QByteArray &line : SplitLineBytes(wordText))
        words << Cp950Decode(line);
    loaded = true;
}

QStringList ImpressionWords(TColorEfect &efect, int r, int g, int b)
{
    efect.Load();
    const int wordCount = int(efect.Words().size());
    if (wordCount == 0)
        return {};
    std::vector<Slot> slots(static_cast<size_t>(wordCount));
    std::vector<bool> exact(static_cast<size_t>(wordCount), false);
    for (int i = 0; i < wordCount; ++i)
        slots[size_t(i)] = {i, -1};

    const auto *record = reinterpret_cast<const unsigned char *>(efect.Table().constData());
    for (int n = efect.RecordCount(); n > 0; --n, record += 4) {
        const int w = record[3];
        // Records of words the list does not have are left out.
        if (w >= wordCount)
            continue;
        const int dR = std::abs(r - record[0]), dG = std::abs(g - record[1]), dB = std::abs(b - record[2]);
        // A record more than 200 away in any one channel does not count for its word.
        if (dR > 200 || dG > 200 || dB > 200)
            continue;
        Slot &slot = slots[size_t(w)];
        if (dR + dG + dB == 0) {
            exact[size_t(w)] = true;
            slot.dist = 0;
        } else if (!exact[size_t(w)]) {
            // The integer division lets small differences count nothing. dR=5 alone gives 0*5=0,
            // as an exact match does; dR=12 gives 2*12=24; dR=dG=6 gives 6+6=12.
            const int d = (dR / 6) * dR + (dG / 6) * dG + (dB / 6) * dB;
            if (slot.dist == -1 || slot.dist > d)
                slot.dist = d;
        }
    }
    // Words without a counted record (-1) sort to the front and are skipped below.
    SortByDistance(slots, 0, wordCount - 1);

    QStringList taken;
    int close = 0;
    for (const Slot &slot : slots) {
        if (slot.dist == -1)
            continue;
        // Sorted distances 0,3,50,80,90,100 take 0 and 3, then 50, 80 and 90 while fewer than five
        // are taken. At 100 five are held and its distance is over 6, so the loop stops.
        const bool take = slot.dist == 0 || (slot.dist <= 6 && close <= 10) || taken.size() < 5;
        if (!take)
            break;
        taken << efect.Words().at(slot.word);
        // close counts taken words within 6, including exact ones. Such words stop being taken
        // once 11 have been counted.
        if (slot.dist <= 6)
            ++close;
    }
    return taken;
}

QString ImpressionText(TColorEfect &efect, int r, int g, int b)
{
    return ImpressionWords(efect, r, g, b).join(QStringLiteral("、"));
}
