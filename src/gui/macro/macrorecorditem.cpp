/*
 * Draws one event row of the macro page and runs its two in-place edits. setEvent fills both the
 * read-only labels and the hidden edits from a MacroEvent, with mouse buttons captioned through
 * the language texts. Opening an edit hides its label and shows the edit; finishing it hides the
 * edits again and emits the edited value. The key edit reports the code last given by
 * showCapturedKey or setEvent, not the text typed into it.
 */
#include "macrorecorditem.h"

#include "macro/recordingdelay.h"
#include "rangevalidator.h"
#include "shell/language.h"
#include "ui_macrorecorditem.h"

#include <QIcon>

namespace {

// Renders the bundled SVG of that name as a square pixmap of 18 px times scale, never under 8 px:
// at scale 0.25 the side is int(4.5) = 4, raised to 8; at 1.5 it is 27.
QPixmap icon(const QString &name, double scale)
{
    const int side = qMax(8, int(18 * scale));
    return QIcon(QStringLiteral(":/image/") + name + QStringLiteral(".svg")).pixmap(side, side);
}

// Language key of a mouse button's caption in the event list.
QString mouseCaptionKey(const QString &button)
{
    if (button == QLatin1String("Left"))
        return QStringLiteral("leftClick1");
    if (button == QLatin1String("Right"))
        return QStringLiteral("rightClick1");
    if (button == QLatin1String("Middle"))
        return QStringLiteral("scrollClick1");
    // Any other button gets an empty key, and setEvent keeps the event's own name whenever the
    // looked-up text is empty.
    return QString();
}

} // namespace

MacroRecordItem::MacroRecordItem(QWidget *parent) : QWidget(parent), ui(new Ui::MacroRecordItem)
{
    ui->setupUi(this);
    // Typed delays are limited to 0 through RecordingDelay::maxDelay; the validator is parented to
    // the edit and goes with it.
    ui->delayEdit->setValidator(new RangeValidator(0, RecordingDelay::maxDelay, ui->delayEdit));
    // The row starts with labels shown and both edits hidden, so isEditing is false until an edit
    // is opened.
    setScale(1.0);
    showLabels();
}

MacroRecordItem::~MacroRecordItem()
{
    delete ui;
}

// Only the delay icon is redrawn here; the kind and state icons keep the size they were drawn at
// until the next setEvent.
void MacroRecordItem::setScale(double scale)
{
    m_scale = scale;
    ui->labKind->setFixedWidth(int(24 * scale));
    ui->labName->setMinimumWidth(int(120 * scale));
    ui->keyEdit->setFixedWidth(int(120 * scale));
    ui->labState->setFixedWidth(int(24 * scale));
    ui->labDelayIcon->setFixedWidth(int(24 * scale));
    ui->labDelay->setFixedWidth(int(70 * scale));
    ui->delayEdit->setFixedWidth(int(70 * scale));
    ui->labCode->setFixedWidth(int(40 * scale));
    ui->labDelayIcon->setPixmap(icon(QStringLiteral("icon_delay"), scale));
}

void MacroRecordItem::setEvent(const MacroEvent &event, const QSettings *languageText)
{
    // The code the key edit reports on closing is reset with the rest of the row.
    m_keyCode = event.keyCode();
    const bool mouse = event.type() == QLatin1String("mouse");
    ui->labKind->setPixmap(icon(mouse ? QStringLiteral("icon_mouse") : QStringLiteral("icon_key"), m_scale));
    QString caption = event.name();
    if (mouse) {
        const QString text = langText(languageText, mouseCaptionKey(event.name()));
        if (!text.isEmpty())
            caption = text;
    }
    ui->labName->setText(caption);
    ui->keyEdit->setText(caption);
    // Any state other than "down" gets the release icon; the raw state string stays readable as
    // the tooltip.
    const bool down = event.state() == QLatin1String("down");
    ui->labState->setPixmap(
        icon(down ? QStringLiteral("icon_press") : QStringLiteral("icon_release"), m_scale));
    ui->labState->setToolTip(event.state());
    // The label shows the delay with its unit, the edit the bare number the user changes.
    ui->labDelay->setText(QString::number(event.delay()) + QStringLiteral(" ms"));
    ui->delayEdit->setText(QString::number(event.delay()));
    ui->delayEdit->setToolTip(
        langText(languageText, QStringLiteral("delayRange")).arg(0).arg(RecordingDelay::maxDelay));
    ui->labCode->setText(QString::number(event.keyCode()));
}

void MacroRecordItem::showLabels()
{
    ui->keyEdit->hide();
    ui->delayEdit->hide();
    ui->labName->show();
    ui->labDelay->show();
}

void MacroRecordItem::startDelayEdit()
{
    ui->labDelay->hide();
    ui->delayEdit->show();
    // Selecting the text makes the first digit typed replace the old delay.
    ui->delayEdit->selectAll();
    ui->delayEdit->setFocus(Qt::OtherFocusReason);
}

void MacroRecordItem::startKeyEdit()
{
    ui->labName->hide();
    ui->keyEdit->show();
    ui->keyEdit->setFocus(Qt::OtherFocusReason);
    // The page learns here that the next key pressed belongs to this row.
    emit itemStartRecord();
}

bool MacroRecordItem::isEditing() const
{
    return !ui->keyEdit->isHidden() || !ui->delayEdit->isHidden();
}

bool MacroRecordItem::isOverDelay(int x) const
{
    // Everything from the delay icon's left edge rightward counts as the delay, so a click on the
    // icon opens the delay edit too.
    return x >= ui->labDelayIcon->geometry().left();
}

void MacroRecordItem::showCapturedKey(const QString &name, int vkCode)
{
    m_keyCode = vkCode;
    ui->keyEdit->setText(name);
    ui->labName->setText(name);
    ui->labCode->setText(QString::number(vkCode));
}

void MacroRecordItem::on_delayEdit_textChanged(const QString &text)
{
    // The label follows the text as parseDelay reads it, so it shows the value the row will get
    // rather than the raw text.
    ui->labDelay->setText(QString::number(RecordingDelay::parseDelay(text)) + QStringLiteral(" ms"));
}

void MacroRecordItem::on_delayEdit_editingFinished()
{
    // A second editingFinished after the edit has been hidden finds it hidden and emits nothing,
    // so each edit is reported once.
    if (ui->delayEdit->isHidden())
        return;
    // Labels are restored before the emit, so a handler that asks isEditing sees the edit closed.
    showLabels();
    emit delayEdit_on_returnPressed(RecordingDelay::parseDelay(ui->delayEdit->text()));
}

void MacroRecordItem::on_keyEdit_textChanged(const QString &text)
{
    ui->labName->setText(text);
}

void MacroRecordItem::on_keyEdit_editingFinished()
{
    // Key capture swallows Return, so leaving the edit is what ends it.
    if (ui->keyEdit->isHidden())
        return;
    showLabels();
    // With no key captured since setEvent, this is still the event's own code.
    emit keyEdit_on_returnPressed(m_keyCode);
}
