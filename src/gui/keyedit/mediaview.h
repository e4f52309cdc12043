#pragma once

#include "radioview.h"

// Multimedia choices (consumer-control codes) of the function panel.
class MediaView : public RadioView
{
    Q_OBJECT

public:
    explicit MediaView(QWidget *parent = nullptr);
};
