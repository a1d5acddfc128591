-- The tables Kestova reads and writes through the hosted backend's table API.
-- auth.users, auth.uid() and the roles anon and authenticated come with the
-- hosted service.

-- One row per account, keyed by the account's user id.
create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  first_name text,
  last_name text,
  email text,
  company text,
  created_at timestamptz not null default now()
);

-- The studio data shared by every computer signed in to one account; the row
-- id is that account's user id.
create table public.kestovaviewer_settings (
  id uuid primary key references auth.users (id) on delete cascade,
  data jsonb not null,
  updated_at timestamptz not null,
  updated_by text
);

-- Release information; the app reads the row "kestovaviewer".
create table public.app_releases (
  id text primary key,
  latest_version text,
  min_version text,
  beta_enabled boolean,
  download_url text,
  message text
);

-- Crash and error reports, sent with the publishable key.
create table public.app_errors (
  id uuid primary key default gen_random_uuid(),
  created_at timestamptz not null default now(),
  kind text not null,
  message text not null,
  context text,
  app_version text,
  os_version text,
  device text
);

-- Feedback from the settings' account tab, sent with the publishable key.
create table public.app_feedback (
  id uuid primary key default gen_random_uuid(),
  created_at timestamptz not null default now(),
  name text,
  email text,
  message text not null,
  app_version text
);

-- Orders handed to the order service. owner_id is the account that sent the
-- order; it defaults to the sender and the policies allow nothing else.
create table public.incoming_orders (
  id uuid primary key default gen_random_uuid(),
  created_at timestamptz not null default now(),
  owner_id uuid default auth.uid() references auth.users (id) on delete set null,
  customer_name text,
  customer_email text,
  items jsonb not null default '[]'::jsonb,
  totals jsonb not null,
  notes text,
  price_adjustment double precision,
  lightblue_xml text,
  status text not null default 'pending',
  pdf_path text
);

create index incoming_orders_owner_id on public.incoming_orders (owner_id);
