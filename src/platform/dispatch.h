#pragma once
// Counted dispatch objects: the stand-in for automation objects handed between
// the host, the module and the coordinator. References are counted intrusively so
// that a raw pointer can cross a C entry point and be retained on the other side.

#include <atomic>
#include <string_view>
#include <utility>

namespace zid {

class DispatchObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The object's implementation of the interface named `iid`, or nullptr. Interfaces are
  // named by text rather than found by RTTI so that objects made in one module (the host's
  // coordinator) can be queried in another (the module library, built with hidden symbols).
  virtual void* QueryInterface(std::string_view iid) noexcept {
    (void)iid;
    return nullptr;
  }

 protected:
  virtual ~DispatchObject() = default;
};

// Implements the counting for a dispatch interface Base. Objects start with a
// count of zero; the first ComPtr takes the first reference.
template <class Base>
class Counted : public Base {
 public:
  void AddRef() noexcept override { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  std::atomic<int> count_{0};
};

// Owning smart pointer over a counted object.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): mirrors interface assignment
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  ComPtr(const ComPtr<U>& o) : ComPtr(o.Get()) {}  // NOLINT(google-explicit-constructor)
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const ComPtr& o) const { return p_ == o.p_; }

  // Query for another interface of the same object; U names itself with a static kIid.
  template <class U>
  ComPtr<U> As() const {
    return ComPtr<U>(p_ ? static_cast<U*>(p_->QueryInterface(U::kIid)) : nullptr);
  }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
ComPtr<T> MakeCounted(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace zid
