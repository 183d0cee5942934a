/*
 * Keeps one store object for the whole run, created on first request and not deleted; the purchase
 * operations have empty bodies.
 */
#include "AppDelegate/ProductManager.h"

namespace Game {

ProductManager* ProductManager::sharedManager() {
    static ProductManager* instance = new ProductManager();
    return instance;
}

void ProductManager::handleUncompleteTransaction() {}
void ProductManager::buyProduct(const char*) {}
void ProductManager::alertTransactionResult(int) {}

}  // namespace Game
