#include "devicewatcher.h"
#include "model/thing.h"
#include "ui_window.h"

#include <QWidget>
