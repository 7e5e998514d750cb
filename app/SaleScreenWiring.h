#pragma once

namespace sale {
class SaleScreen;
}

namespace app {

// Plugs the windows the sale screen reaches into it: the payment dialog
// behind "SATIŞI BİTİR", the product picker behind "ÜRÜN SEÇ" with the
// product card behind the picker's "Yeni", and the product list behind the
// ribbon's "Ürün Tanımları". The program does it once the login has made
// the screen; the tests that walk from the screen do the same.
void wireSaleScreen(sale::SaleScreen& screen);

} // namespace app
