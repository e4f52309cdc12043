/*
 * Lists the catalogue's mouse codes in five 120-pixel columns.
 */
#include "mouseview.h"

MouseView::MouseView(QWidget *parent) : RadioView(5, 120, parent)
{
    setChoices(choicesOf(FunctionCatalogue::mouseCodes()));
}
