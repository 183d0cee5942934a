// The store front end of other platforms. Here payment goes through the channel's SDK
// (JFunction::userPay) and the server's purchase messages, so every operation does nothing.
#pragma once

namespace Game {

class IStoreObserver;

class ProductManager {
public:
    static ProductManager* sharedManager();

    void registerObserver(IStoreObserver* observer);
    void handleUncompleteTransaction();
    void buyProduct(const char* product);
    void alertTransactionResult(int result);

private:
    ProductManager() = default;
};

}  // namespace Game
