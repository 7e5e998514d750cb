#pragma once

namespace stock {
class ProductList;
}

namespace exchange {

// Plugs the two imports into a product list: its "<< Excel'den Aktar" opens
// the product import and its "Excel'den Toplu Stok Giriş" the movement
// import, each as a modal dialog over the list.
void plugImports(stock::ProductList& list);

} // namespace exchange
