/*
 * Offers Fn1 and Fn2 as radio choices. On any layer but "tab1", setLayerName hides the radios and
 * shows a notice label in their place.
 */
#include "fnview.h"

#include "zeltradio.h"

#include <QLabel>

FnView::FnView(QWidget *parent) : RadioView(4, 80, parent), m_notice(new QLabel(this))
{
    setChoices({{1, QString(), QStringLiteral("Fn1")}, {2, QString(), QStringLiteral("Fn2")}});
    m_notice->setObjectName(QStringLiteral("labFnNotice"));
    m_notice->setText(QStringLiteral("默认界面才能设置Fn键"));
    m_notice->setGeometry(0, 40, 400, 20);
    m_notice->hide();
}

void FnView::setLayerName(const QString &name)
{
    const bool defaultLayer = name == QLatin1String("tab1");
    for (ZeltRadio *radio : radios())
        radio->setVisible(defaultLayer);
    m_notice->setVisible(!defaultLayer);
}

bool FnView::noticeShown() const
{
    // isHidden reads only the label's own flag, so the answer holds even while the panel or its
    // parent is hidden.
    return !m_notice->isHidden();
}
