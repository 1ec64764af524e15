#pragma once
// A button's accelerator (Alt+A, "Avançar") clicks it as its key is handled.
// Qt holds the button down and clicks it a tenth of a second later: the keys
// typed meanwhile would reach the page it leaves, and a second Alt+A typed
// while it is down would be dropped.
namespace Acelerador {
// Installs it for every button of the program, once.
void Instala();
}
