#pragma once

#include "radioview.h"

class QLabel;

// The Fn-key choices. Fn keys exist only on the default layer; on the other layers the panel
// shows a notice instead of its choices.
class FnView : public RadioView
{
    Q_OBJECT

public:
    explicit FnView(QWidget *parent = nullptr);

    void setLayerName(const QString &name);
    bool noticeShown() const;

private:
    QLabel *m_notice;
};
