#pragma once

#include <atomic>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkService {
public:
    virtual ~NetworkService();
    virtual NetworkReachability reachability() const = 0;
    virtual void setReachability(NetworkReachability r) = 0;
};

/// Reports what it is told; a desktop is taken to be on a local network unless started offline.
class BasicNetworkService final : public NetworkService {
public:
    explicit BasicNetworkService(
        NetworkReachability initial = NetworkReachability::ReachableViaLocalAreaNetwork)
        : reachability_(initial) {}
    NetworkReachability reachability() const override { return reachability_.load(); }
    void setReachability(NetworkReachability r) override { reachability_.store(r); }

private:
    std::atomic<NetworkReachability> reachability_;
};

}  // namespace engine
