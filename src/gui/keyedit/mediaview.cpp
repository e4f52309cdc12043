/*
 * Lists the catalogue's multimedia codes in four 140-pixel columns.
 */
#include "mediaview.h"

MediaView::MediaView(QWidget *parent) : RadioView(4, 140, parent)
{
    setChoices(choicesOf(FunctionCatalogue::multimediaCodes()));
}
