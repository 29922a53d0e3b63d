// The Swedish names and descriptions the main window's widgets give a screen reader.
#pragma once

class TForm1;

// Names every widget of the window, makes the field captions the fields' buddies and turns the
// readouts and the ball into widgets that are read on request only. Called once the layout
// has been built.
void DescribeForScreenReaders(TForm1& form);
