/*
 * A macro-list row built from a Designer form: a name label, a line edit that replaces it while
 * renaming, and an event-count label. Finishing the edit swaps the label back. It emits the
 * trimmed name only when that name is not empty and differs from the old one; an empty name emits
 * emptyNameRefused and leaves the old name in place.
 */
#include "macroitem.h"

#include "ui_macroitem.h"

MacroItem::MacroItem(const QString &name, QWidget *parent) : QWidget(parent), ui(new Ui::MacroItem)
{
    ui->setupUi(this);
    ui->lineEdit->hide();
    setName(name);
}

MacroItem::~MacroItem()
{
    delete ui;
}

QString MacroItem::name() const
{
    return ui->labName->text();
}

void MacroItem::setName(const QString &name)
{
    ui->labName->setText(name);
    ui->labName->setToolTip(name);
}

void MacroItem::startRename()
{
    ui->lineEdit->setText(name());
    ui->labName->hide();
    ui->lineEdit->show();
    ui->lineEdit->selectAll();
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
}

bool MacroItem::isRenaming() const
{
    // isHidden reflects only an explicit hide, so the answer stays right even while the row itself
    // is not shown.
    return !ui->lineEdit->isHidden();
}

void MacroItem::setEventCount(int count, int limit, const QString &toolTip)
{
    ui->labCount->setText(QStringLiteral("%1/%2").arg(count).arg(limit));
    // The red style applies only above the limit; a count equal to it looks normal, and an empty
    // sheet restores the default.
    ui->labCount->setStyleSheet(count > limit ? QStringLiteral("color: rgb(197,48,48);") : QString());
    ui->labCount->setToolTip(toolTip);
}

QString MacroItem::eventCountText() const
{
    return ui->labCount->text();
}

void MacroItem::on_lineEdit_textChanged(const QString &text)
{
    // A macro needs a name it can be found by in the function panel; an empty one is not taken.
    ui->lineEdit->setStyleSheet(
        text.trimmed().isEmpty() ? QStringLiteral("QLineEdit{border:1px solid red;}") : QString());
}

void MacroItem::on_lineEdit_editingFinished()
{
    // editingFinished can fire more than once for one edit; once the line edit is hidden, later
    // calls do nothing.
    if (!isRenaming())
        return;
    const QString text = ui->lineEdit->text().trimmed();
    ui->lineEdit->hide();
    ui->labName->show();
    if (text.isEmpty()) {
        emit emptyNameRefused();
        return;
    }
    // An unchanged name ends the edit without emitting anything.
    if (text == name())
        return;
    setName(text);
    emit lineEdit_on_returnPressed(text);
}
