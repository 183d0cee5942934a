// What a store channel tells its observer: product data, a purchase's outcome, an error.
#pragma once

#include <string>

namespace Game {

class IStoreObserver {
public:
    virtual ~IStoreObserver() = default;
    virtual void onRequestProductDataResponse(const std::string& identifier, const std::string& title,
                                              const std::string& description, float price) = 0;
    virtual void onPurchaseProductResponse(const std::string& product, const std::string& receipt,
                                           int retcode) = 0;
    virtual void onPurchaseProductError(int code) = 0;
};

}  // namespace Game
