/*
 * The widget of one profile row: an arrow, a name label, and a hidden line edit that replaces the
 * label while renaming. setExpanded draws the arrow at a size taken from the scale. setEditing
 * swaps the label and the edit and lets mouse events through only when not editing. finishEditing
 * closes an edit once and reports the typed name with the row's position.
 */
#include "treeitem.h"

#include "app/uiscale.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {

QPixmap arrowImage(const QString &name, int size, qreal ratio)
{
    // Tries the .png, then the .svg, then the bare resource name; if none is found the result is a
    // null pixmap.
    for (const QString &suffix : {QStringLiteral(".png"), QStringLiteral(".svg"), QString()}) {
        const QString path = QStringLiteral(":/image/") % name % suffix;
        if (QFile::exists(path))
            return UiScale::icon(path, QSize(size, size), ratio);
    }
    return QPixmap();
}

} // namespace

TreeItem::TreeItem(int index, QWidget *parent)
    : QWidget(parent),
      m_index(index),
      m_arrow(new QLabel(this)),
      m_label(new QLabel(this)),
      m_edit(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    m_arrow->setObjectName(QStringLiteral("labArrow"));
    m_label->setObjectName(QStringLiteral("labName"));
    m_edit->setObjectName(QStringLiteral("lineName"));
    layout->addWidget(m_arrow);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_edit, 1);
    m_edit->hide();
    // Clicks reach the tree under the row, except while the name is being edited.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Return and leaving the field both end the edit; the guard in finishEditing keeps it to once.
    connect(m_edit, &QLineEdit::editingFinished, this, &TreeItem::finishEditing);
    setExpanded(false);
}

QString TreeItem::text() const
{
    return m_label->text();
}

void TreeItem::setText(const QString &text)
{
    m_label->setText(text);
    m_edit->setText(text);
}

void TreeItem::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // The side is 12 pixels times the scale, never below 8: scale 1.5 gives 18, while scale 0.5
    // gives 6 and so becomes 8.
    const QPixmap arrow = arrowImage(expanded ? QStringLiteral("icon_arrow2") : QStringLiteral("icon_arrow1"),
        qMax(8, int(12 * m_scale)), devicePixelRatioF());
    // Without an image, the arrow falls back to a text glyph.
    if (arrow.isNull())
        m_arrow->setText(expanded ? QStringLiteral("▾") : QStringLiteral("▸"));
    else
        m_arrow->setPixmap(arrow);
}

void TreeItem::setEditing(bool editing)
{
    m_editing = editing;
    setAttribute(Qt::WA_TransparentForMouseEvents, !editing);
    if (editing) {
        m_edit->setText(m_label->text());
        m_label->hide();
        m_edit->show();
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
    } else {
        // The label takes whatever was typed, so text() and finishEditing's report both give the
        // edited name.
        m_label->setText(m_edit->text());
        m_edit->hide();
        m_label->show();
    }
}

void TreeItem::setScale(double scale)
{
    m_scale = scale;
    // Redraws the arrow at the new size, keeping its expanded state.
    setExpanded(m_expanded);
}

void TreeItem::finishEditing()
{
    if (!m_editing)
        return;
    // The flag is cleared before the emit, so a focus loss or another editingFinished during or
    // after the handler finds m_editing false.
    setEditing(false);
    emit editFinished(m_index, m_label->text());
}
