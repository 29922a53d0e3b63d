// The Swedish names and descriptions the scene's pieces give a screen reader; the side panel
// names its own controls.
#pragma once

class MainWindow;

// Names the window and the pieces of its scene and turns the ball into a picture whose height
// is read on request only. Called once the scene has been built.
void DescribeSceneForScreenReaders(MainWindow& window);
