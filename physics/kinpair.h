#pragma once

class KINShape;

// Two shapes in contact, as the system reports them. Every pair raises the pair count
// of the shapes it names for as long as it names them.
class KINShapePair
{
public:
    KINShapePair(KINShape* first, KINShape* second);
    KINShapePair(const KINShapePair& other);
    KINShapePair& operator=(const KINShapePair& other);
    ~KINShapePair();

    KINShape* first() const { return mFirst; }
    KINShape* second() const { return mSecond; }

private:
    void raise();
    void lower();

    KINShape* mFirst;
    KINShape* mSecond;
};
