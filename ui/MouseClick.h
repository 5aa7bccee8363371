#pragma once

class QWidget;

// A left click in the middle of the widget, sent through the application as the mouse's own
// would be: whatever holds back the mouse (the input lock after a sound) holds back this one
// too. For accessibility actions, which must not reach further than a click could.
void ClickAsTheMouseDoes(QWidget& widget);
