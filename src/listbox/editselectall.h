#pragma once

class QAction;

// The menu bar's item named "EditSelectAll": the application's action of that name when a window's
// menu bar holds one, otherwise one shared stand-in action of that name that dispatches the item
// through the menu router. Lists set its enabled state from their menu enabling.
QAction *EditSelectAll();
