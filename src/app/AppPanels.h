#pragma once

#include "model/AppModel.h"

#include <functional>

class QWidget;

// The model's open panels as desktop dialogs over the window that `parent` returns: one add
// dialog that takes files and folders together, and folder choosers for the output and the tools.
AppModel::Panels desktopPanels(std::function<QWidget *()> parent);
