/*
 * Builds one radio page per key group from KeyTable's key modules and stacks them, so only one
 * group shows at a time. showGroup switches the stack to a group and preselects a code on it. A
 * click on a radio of any page is reported as radio_checked with that radio's key code. The seven
 * groups and their grid sizes are fixed.
 */
#include "keysetview.h"

#include "keys/keytable.h"
#include "radioview.h"
#include "zeltradio.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct GroupGrid
{
    int columns;
    int cellWidth;
};

// Column count and cell width of each key group's page.
constexpr GroupGrid grids[7] = {{7, 80}, {7, 95}, {6, 90}, {4, 140}, {4, 150}, {4, 140}, {3, 220}};

// The language keys have long names; their rows sit closer together.
class LanguagePage : public RadioView
{
public:
    using RadioView::RadioView;

protected:
    // Rows step by 30 px from the top: row 0 sits at 30 and row 2 at 90.
    int rowTop(int row) const override { return 30 * (row + 1); }
};

} // namespace

KeySetView::KeySetView(QWidget *parent) : QWidget(parent), m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    KeyTable::ensureLoaded();
    const QList<KeyModule> modules = KeyTable::keyModules();
    // With fewer than seven modules no page is built, so page() returns null and showGroup does
    // nothing.
    if (modules.size() < 7)
        return;
    using Slot = void (KeySetView::*)(ZeltRadio *);
    // One slot per group. All seven emit the same signal, so the group a click came from is not
    // passed on.
    const Slot groupSlots[7] = {&KeySetView::zeltRadio_clicked1, &KeySetView::zeltRadio_clicked2,
        &KeySetView::zeltRadio_clicked3, &KeySetView::zeltRadio_clicked4, &KeySetView::zeltRadio_clicked5,
        &KeySetView::zeltRadio_clicked6, &KeySetView::zeltRadio_clicked7};
    for (int group = 0; group < 7; ++group) {
        RadioView *page = group == KeyTable::LanguageKeyGroup ? new LanguagePage(grids[group].columns, grids[group].cellWidth, m_stack)
                                     : new RadioView(grids[group].columns, grids[group].cellWidth, m_stack);
        page->setObjectName(QStringLiteral("keySetPage%1").arg(group + 1));
        QList<RadioView::Choice> choices;
        for (const KeyCode &key : modules.at(group).keys) {
            // A lone ampersand would underline the next letter instead of showing.
            const QString text = key.vkCode == 55 ? QStringLiteral("7 &&") : key.value;
            choices.append({key.vkCode, QString(), text});
        }
        page->setChoices(choices);
        for (ZeltRadio *radio : page->radios())
            connect(radio, qOverload<ZeltRadio *>(&ZeltRadio::clicked), this, groupSlots[group]);
        m_stack->addWidget(page);
        m_pages.append(page);
    }
}

void KeySetView::setScale(double scale)
{
    for (RadioView *page : qAsConst(m_pages))
        page->setScale(scale);
}

RadioView *KeySetView::page(int group) const
{
    // Any group outside 0..5 gives null, for example 7 or -1, and also every group when no page
    // was built.
    return group >= 0 && group < m_pages.size() ? m_pages.at(group) : nullptr;
}

int KeySetView::currentGroup() const
{
    return m_stack->currentIndex();
}

void KeySetView::showGroup(int group, int code)
{
    RadioView *shown = page(group);
    if (!shown)
        return;
    // The page is shown before the code is preselected on it.
    m_stack->setCurrentWidget(shown);
    shown->preselect(code);
}

void KeySetView::clear()
{
    // Clears every page, not only the one shown, so switching to another group shows no old
    // choice.
    for (RadioView *page : qAsConst(m_pages))
        page->clear();
}

void KeySetView::zeltRadio_clicked1(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked2(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked3(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked4(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked5(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked6(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}

void KeySetView::zeltRadio_clicked7(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}
