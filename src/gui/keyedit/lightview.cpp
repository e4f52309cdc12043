/*
 * Lists the catalogue's lighting codes in four 160-pixel columns.
 */
#include "lightview.h"

LightView::LightView(QWidget *parent) : RadioView(4, 160, parent)
{
    setChoices(choicesOf(FunctionCatalogue::lightingCodes()));
}
