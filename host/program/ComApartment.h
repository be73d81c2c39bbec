#pragma once
// COM initialised on the calling thread for the object's lifetime: the provider resolves
// shortcuts through the shell and never initialises COM itself.

class ComApartment {
public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  long Result() const { return result; } // the HRESULT of the initialisation
  bool Succeeded() const { return result >= 0; }

private:
  long result;
};
