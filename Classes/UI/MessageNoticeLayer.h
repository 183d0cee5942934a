// The bar that scrolls the server's notice across the top of the screen: the message-box
// toolkit's Game::MessageNoticeLayer (one class of that name in the program).
#pragma once

#include "UI/MessageBox/MessageBoxLayer.h"
