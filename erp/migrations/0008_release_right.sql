-- The right to release what an operator may not do alone at a weighing
-- station (the manual closing of an order; what it covers is restated in 0011).
-- The release login verifies the person's password on a second connection,
-- then requires this right of the verified login's employee row: a valid
-- account alone releases nothing.
ALTER TABLE zeran_rh.funcionario
    ADD COLUMN IF NOT EXISTS permite_liberacao_pesagem smallint NOT NULL DEFAULT 0;

COMMENT ON COLUMN zeran_rh.funcionario.permite_liberacao_pesagem IS
    '1: may release manual order closings and out-of-limit weights at the weighing stations';
