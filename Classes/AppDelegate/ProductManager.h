// The store front end of other platforms. Here payment goes through the channel's SDK
// (JFunction::userPay) and the server's purchase messages: it only keeps the observer a store
// would tell, and its other operations do nothing.
#pragma once

namespace Game {

class IStoreObserver;

class ProductManager {
public:
    static ProductManager* sharedManager();

    void registerObserver(IStoreObserver* observer) { observer_ = observer; }
    IStoreObserver* observer() const { return observer_; }
    void handleUncompleteTransaction();
    void buyProduct(const char* product);
    void alertTransactionResult(int result);

private:
    ProductManager() = default;
    IStoreObserver* observer_ = nullptr;
};

}  // namespace Game
