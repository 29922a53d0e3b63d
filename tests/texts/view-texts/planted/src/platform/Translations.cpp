// Qt's English source texts are keys, not texts; a Swedish word typed in the table is a text.
static const Known known[] = {
    {"QFileDialog", "Look in:", texts::Text::QtFileDialogLookIn},
    {"QPrintDialog", "&Print", "Skriv ut på papper"},
};
