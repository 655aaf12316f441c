#include "app/Historyclass.h"

#include <QComboBox>

#include "controls/ColorComboBox_Frame.h"

TColorHistory::TColorHistory(TColorDocument &document)
    : FDocument(document)
{
}

void TColorHistory::Add(TColor color, bool updateLists, bool notify)
{
    FDocument.AddToHistory(color, updateLists, notify);
}

void TColorHistory::SetBox(TColorComboBox *box)
{
    FBox = box;
    QObject::connect(&FDocument, &TColorDocument::historyChanged, box, [this] { ShowInBox(); });
}

void TColorHistory::ShowInBox()
{
    if (!FBox)
        return;
    const QStringList entries = FDocument.HistoryTexts();
    QComboBox *box = FBox->cmbBox;
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // The usual change is one new entry at the head, perhaps with the oldest
    // gone: the box is then updated in place instead of refilled.
    const qsizetype kept = entries.size() - 1;
    if (shown != entries) {
        if (!entries.isEmpty() && shown.size() >= kept && shown.first(kept) == entries.sliced(1)) {
            box->insertItem(0, entries.first());
            while (box->count() > entries.size())
                box->removeItem(box->count() - 1);
        } else {
            box->clear();
            box->addItems(entries);
        }
    }
    box->setCurrentIndex(FDocument.ChosenEntry());
}
